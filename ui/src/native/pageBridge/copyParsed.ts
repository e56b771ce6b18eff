// A copy of a parsed JSON value, made much faster than parsing its text again; "__proto__" stays a
// plain member, as JSON.parse made it.
export function copyParsed(value: unknown): unknown {
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) return value.map(copyParsed);
  const source = value as Record<string, unknown>;
  const copy: Record<string, unknown> = {};
  for (const key of Object.keys(source)) {
    const member = copyParsed(source[key]);
    if (key === "__proto__") definePlainMember(copy, key, member);
    else copy[key] = member;
  }
  return copy;
}

// Sets a member as JSON.parse does: as the object's own data, even for "__proto__"; redefining a
// member keeps its place.
export function definePlainMember(target: object, key: string, value: unknown): void {
  Object.defineProperty(target, key, { value, writable: true, enumerable: true, configurable: true });
}
