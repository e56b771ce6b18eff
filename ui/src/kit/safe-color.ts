// A colour from outside the page (the scout's Raider.IO score colour) goes into a style only as an
// opaque hex colour: never a keyword or function that hides the text (transparent, currentcolor),
// reads the page's own variables, or carries more CSS.
const HEX_COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

export function checkedColor(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const colour = value.trim();
  return HEX_COLOUR.test(colour) ? colour : undefined;
}
