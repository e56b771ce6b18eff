// Lint rules for the UI: the recommended JavaScript and TypeScript checks, the React hooks rules, and
// the page's layers.
import { readdirSync } from "node:fs";
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// The page's layers, kept as the native side keeps its own: native/ (the bridge and its records)
// uses nothing else of ours; kit/ (the design kit) and shared/ (what several features use) use
// native/; a feature uses native/, kit/, shared/ and itself, never app/ or another feature; app/
// composes them all. Only tests reach the test helpers in ui/tests.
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
  {
    files: ["src/**"],
    ignores: ["**/*.test.ts", "**/*.test.tsx"],
    rules: {
      "@typescript-eslint/no-restricted-imports": [
        "error",
        { patterns: [{ group: ["@tests/*"], message: "Only tests use the test helpers." }] },
      ],
    },
  },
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
);
