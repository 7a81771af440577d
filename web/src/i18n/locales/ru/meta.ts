import type { MetaStrings } from '../en/meta';

export const meta: MetaStrings = { title: 'Vantor', description: 'Настольное приложение Vantor' };
