// The page's text faces load as soon as the script starts, before the first view exists: faces
// that arrive once the view is there have it laid out again, which holds back the first paint. The
// files come from the app itself, so loading them early costs a few milliseconds.

// The code point every face of the page's Latin text covers.
const LATIN_CAPITAL_A = 0x41;

// Whether a CSS unicode-range ("U+0-FF, U+131, U+4??") includes the code point.
export function rangeCovers(unicodeRange: string, codePoint: number): boolean {
  return unicodeRange.split(",").some((part) => {
    const [from, to = from] = part.trim().replace(/^U\+/i, "").split("-");
    const low = parseInt(from.replaceAll("?", "0"), 16);
    const high = parseInt(to.replaceAll("?", "F"), 16);
    return low <= codePoint && codePoint <= high;
  });
}

export function loadTextFaces(faces: Iterable<FontFace>): void {
  for (const face of faces) {
    if (face.status === "unloaded" && rangeCovers(face.unicodeRange, LATIN_CAPITAL_A)) {
      face.load().catch(() => {
        // A face that fails to load leaves its text in the fallback face, as the stylesheet says.
      });
    }
  }
}
