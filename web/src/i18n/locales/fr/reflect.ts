import type { ReflectStrings } from '../en/reflect';

export const reflect: ReflectStrings = {};
