// Writes the prerendered views into the built page: renders each with the app's own modules,
// bundled for Node with the page's Vite configuration so that the addresses of its images are the
// page's, into <template> elements before </body>.
//
//   node scripts/write-prerendered-views.mjs   (after vite build, in the same QM_UI_OUT_DIR)
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "vite";

const uiRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const outDir = resolve(uiRoot, process.env.QM_UI_OUT_DIR ?? "dist");

// Page storage as the app's first render reads it, held in memory.
class PageStorage {
  #items = new Map();
  getItem(key) {
    return this.#items.get(key) ?? null;
  }
  setItem(key, value) {
    this.#items.set(key, String(value));
  }
  removeItem(key) {
    this.#items.delete(key);
  }
  clear() {
    this.#items.clear();
  }
}

// Beside the packages, which the bundle imports; a folder of its own, as build folders may build at once.
const cacheDir = join(uiRoot, "node_modules", ".cache");
mkdirSync(cacheDir, { recursive: true });
const bundleDir = mkdtempSync(join(cacheDir, "prerender-"));
try {
  await build({
    configFile: resolve(uiRoot, "vite.config.ts"),
    logLevel: "warn",
    build: { ssr: resolve(uiRoot, "src/app/prerenderViews.tsx"), outDir: bundleDir, emptyOutDir: true },
  });
  const {
    prerenderView,
    checkPrerenderedView,
    PRERENDERED_VIEW_NAMES,
    PRERENDERED_ATTRIBUTE,
    PRERENDERED_WINDOW_WIDTH,
  } = await import(pathToFileURL(join(bundleDir, "prerenderViews.js")).href);
  // What the app's first render reads of its window: nothing else of it is there, and no document.
  globalThis.window = { localStorage: new PageStorage(), innerWidth: PRERENDERED_WINDOW_WIDTH };
  for (const name of PRERENDERED_VIEW_NAMES) await checkPrerenderedView(name);
  const templates = PRERENDERED_VIEW_NAMES.map(
    (name) => `<template ${PRERENDERED_ATTRIBUTE}="${name}">${prerenderView(name)}</template>`,
  ).join("");
  const pagePath = join(outDir, "index.html");
  const page = readFileSync(pagePath, "utf8");
  if (!page.includes("</body>")) throw new Error(`${pagePath} has no </body>`);
  writeFileSync(pagePath, page.replace("</body>", `${templates}</body>`));
} finally {
  rmSync(bundleDir, { recursive: true, force: true });
}
