// Starts the font files loading with the page, so a face is ready before the first text that needs it
// instead of showing a fallback face until its file arrives (the faces swap, so text never waits).
import type { Plugin } from "vite";

// The faces the page's latin text uses; the other Geist subsets load only for the characters they cover.
const PRELOADED = [
  /^assets\/inter-latin-\d00-normal-/,
  /^assets\/geist-latin-wght-normal-/,
  /^assets\/ibm-plex-mono-latin-\d00-normal-/,
];

const fontType = (file: string) => (file.endsWith(".woff2") ? "font/woff2" : "font/woff");

export function preloadFonts(): Plugin {
  return {
    name: "quillmarrow-preload-fonts",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, context) {
        const files = Object.keys(context.bundle ?? {}).sort();
        const fonts = PRELOADED.flatMap((pattern) => files.filter((file) => pattern.test(file)));
        return fonts.map((file) => ({
          tag: "link",
          attrs: { rel: "preload", href: `/${file}`, as: "font", type: fontType(file), crossorigin: "" },
          injectTo: "head",
        }));
      },
    },
  };
}
