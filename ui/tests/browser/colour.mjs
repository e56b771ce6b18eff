// Colours as the page computes them, and the WCAG contrast between two of them.
import assert from "node:assert/strict";

// "rgb(r, g, b)" or "rgba(r, g, b, a)" as [r, g, b, a]; the first colour of a shadow list.
export function parseColour(text) {
  const match = /rgba?\(([^)]+)\)/.exec(text);
  assert.ok(match, `no colour in ${text}`);
  const [r, g, b, a = 1] = match[1].split(",").map(Number);
  return [r, g, b, a];
}

export const over = ([r, g, b, a], [br, bg, bb]) => [r * a + br * (1 - a), g * a + bg * (1 - a), b * a + bb * (1 - a)];

export function luminance(rgb) {
  const [r, g, b] = rgb.map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export const contrast = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};
