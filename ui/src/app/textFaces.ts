// The page's text faces load as soon as the stylesheet that declares them is there, and the first
// view is rendered once they have arrived: a view laid out before its faces is laid out first in
// fallback faces, whose lookup among the system's fonts is slow, and again when they arrive. The
// files come from the app itself, so they take tens of milliseconds; the wait is bounded all the
// same, so that a face that does not arrive never holds the text back.

// The code point every face of the page's Latin text covers.
const LATIN_CAPITAL_A = 0x41;

// The longest the first render waits for the faces.
export const TEXT_FACES_WAIT_MS = 250;

// Whether a CSS unicode-range ("U+0-FF, U+131, U+4??") includes the code point.
export function rangeCovers(unicodeRange: string, codePoint: number): boolean {
  return unicodeRange.split(",").some((part) => {
    const [from, to = from] = part.trim().replace(/^U\+/i, "").split("-");
    const low = parseInt(from.replaceAll("?", "0"), 16);
    const high = parseInt(to.replaceAll("?", "F"), 16);
    return low <= codePoint && codePoint <= high;
  });
}

// Starts the Latin faces that have not started; settles once each has loaded or failed.
export function loadTextFaces(faces: Iterable<FontFace>): Promise<void> {
  const loads: Promise<unknown>[] = [];
  for (const face of faces) {
    if (face.status === "unloaded" && rangeCovers(face.unicodeRange, LATIN_CAPITAL_A)) {
      // A face that fails to load leaves its text in the fallback face, as the stylesheet says.
      loads.push(face.load().catch(() => undefined));
    }
  }
  return Promise.all(loads).then(() => undefined);
}

// Settles once every stylesheet the page links has loaded or failed: the page's script can start
// before them, and their faces exist only once they are there.
export function linkedStylesheetsLoaded(page: Document): Promise<void> {
  const pending = [...page.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')].filter((link) => !link.sheet);
  return Promise.all(
    pending.map(
      (link) =>
        new Promise<void>((settle) => {
          link.addEventListener("load", () => settle(), { once: true });
          link.addEventListener("error", () => settle(), { once: true });
        }),
    ),
  ).then(() => undefined);
}

// Settles once the page's faces have arrived, or after the longest wait.
export function textFacesReady(page: Document, waitMs = TEXT_FACES_WAIT_MS): Promise<void> {
  const arrived = linkedStylesheetsLoaded(page).then(() => loadTextFaces(page.fonts));
  const waited = new Promise<void>((settle) => setTimeout(settle, waitMs));
  return Promise.race([arrived, waited]);
}
