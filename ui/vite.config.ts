import { resolve } from "node:path";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";
import { preloadAppScript } from "./scripts/preloadAppScript.ts";
import { preloadFonts } from "./scripts/preloadFonts.ts";

// The native build writes the output into its own build folder so several build folders never share ui/dist.
const outDir = process.env.QM_UI_OUT_DIR ?? "dist";

export default defineConfig({
  plugins: [react(), tailwindcss(), preloadFonts(), preloadAppScript()],
  resolve: { alias: { "@": resolve(import.meta.dirname, "src"), "@tests": resolve(import.meta.dirname, "tests") } },
  build: {
    outDir,
    emptyOutDir: true,
    // Every asset stays a file of its own: the embedded table lists each one.
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 4096,
    // An all-ASCII script is kept by the web view as one byte a character, not two.
    rolldownOptions: { output: { charset: "ascii" } },
  },
  test: {
    globals: true,
    // The suite shares the machine with the native build and tests; a cold first render can take seconds.
    testTimeout: 30000,
    // Two kinds of test file: plain logic in Node, and React components (*.test.tsx, and the hook
    // tests that say so in their first line) in a page made by jsdom, whose set-up is most of the
    // suite's time.
    projects: [
      { extends: true, test: { name: "logic", environment: "node", include: ["src/**/*.test.ts"], isolate: false } },
      {
        extends: true,
        test: {
          name: "components",
          environment: "jsdom",
          setupFiles: ["./tests/setup.ts"],
          include: ["src/**/*.test.tsx"],
          css: false,
          isolate: false,
        },
      },
    ],
  },
});
