export const reflect = {};

export type ReflectStrings = typeof reflect;
