// Builds one TypeScript entry and what it imports into a single classic script (one function
// scope, ASCII only) that defines `globalName`: the page bridge the executable embeds, and the
// stand-in bridge the browser test installs.
//
//   node scripts/build-script.mjs <entry.ts> <out.js> <globalName>
import { basename, dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";

const uiRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..");

export async function buildScript(entry, outFile, globalName) {
  await build({
    configFile: false,
    root: uiRoot,
    publicDir: false,
    logLevel: "warn",
    resolve: { alias: { "@": resolve(uiRoot, "src"), "@tests": resolve(uiRoot, "tests") } },
    build: {
      outDir: dirname(resolve(outFile)),
      emptyOutDir: false,
      minify: false,
      lib: { entry: resolve(uiRoot, entry), formats: ["iife"], name: globalName, fileName: () => basename(outFile) },
      rolldownOptions: { output: { charset: "ascii" } },
    },
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [entry, outFile, globalName] = process.argv.slice(2);
  if (!entry || !outFile || !globalName) {
    console.error("usage: node scripts/build-script.mjs <entry.ts> <out.js> <globalName>");
    process.exit(2);
  }
  await buildScript(entry, outFile, globalName);
}
