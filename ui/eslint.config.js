// Lint rules for the UI: the recommended JavaScript and TypeScript checks, the React hooks rules, and
// the page's layers and what a view may import.
import { readdirSync } from "node:fs";
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// The page's layers, kept as the native side keeps its own: native/ (the bridge and its records)
// uses nothing else of ours; kit/ (the design kit) and shared/ (what several features use) use
// native/; a feature uses native/, kit/, shared/ and itself, never app/ or another feature; app/
// composes them all.
const features = readdirSync(new URL("./src/features", import.meta.url));
const layer = (files, forbidden, message) => ({
  files,
  rules: { "no-restricted-imports": ["error", { patterns: [{ group: forbidden, message }] }] },
});
const layers = [
  layer(["src/native/**"], ["@/app/*", "@/features/*", "@/kit/*", "@/shared/*"], "native/ uses nothing else of ours."),
  layer(["src/kit/**"], ["@/app/*", "@/features/*", "@/shared/*"], "kit/ uses only itself and native/."),
  layer(["src/shared/**"], ["@/app/*", "@/features/*", "@/kit/*"], "shared/ uses only itself and native/."),
  ...features.map((feature) =>
    layer(
      [`src/features/${feature}/**`],
      ["@/app/*", "@/features/*", `!@/features/${feature}`],
      "A feature uses native/, kit/, shared/ and itself, never app/ or another feature.",
    ),
  ),
];

// Beside the layers: our modules are imported by their @/ path, which the layer rules see (a
// relative path would pass them unseen); only tests reach the test helpers in ui/tests; and a view
// (a .tsx file) makes no native call itself: its feature's hook or store does, and the view takes
// values and callbacks.
const tests = ["**/*.test.ts", "**/*.test.tsx"];
const relativePath = { regex: "^\\.", message: "Import our modules by their @/ path, so the layer rules see them." };
const testHelpers = { group: ["@tests/*"], message: "Only tests use the test helpers." };
const nativeCalls = "A view takes values and callbacks; its feature's hook or store makes the native calls.";
const restricted = (files, ignores, restrictions) => ({
  files,
  ignores,
  rules: { "@typescript-eslint/no-restricted-imports": ["error", restrictions] },
});
const boundaries = [
  restricted(["src/**"], [], { patterns: [relativePath] }),
  restricted(["src/**"], tests, { patterns: [relativePath, testHelpers] }),
  restricted(["src/**/*.tsx"], tests, {
    patterns: [relativePath, testHelpers],
    paths: [
      { name: "@/native/ipcApi", message: nativeCalls },
      { name: "@/native/bridge", importNames: ["invoke", "listen", "nativeBridge"], message: nativeCalls },
    ],
  }),
];

export default tseslint.config(
  { ignores: ["dist/", "node_modules/"] },
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      // As the compiler's unused checks: a leading underscore marks a parameter kept for its position,
      // and a rest sibling names what is left out.
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", ignoreRestSiblings: true }],
    },
  },
  ...layers,
  ...boundaries,
);
