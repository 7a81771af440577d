import type { MetaStrings } from '../en/meta';

export const meta: MetaStrings = { title: 'Vantor', description: 'Application de bureau Vantor' };
