import type { LoadingStrings } from '../en/loading';

export const loading: LoadingStrings = { title: 'Carregando' };
