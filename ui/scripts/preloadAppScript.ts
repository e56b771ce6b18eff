// Starts the app's script loading with the page. The page's entry shows the prerendered first view
// before it runs the app (src/main.tsx); asked for only then, the script would still have to arrive
// and be parsed while that view stands there.
import type { Plugin } from "vite";

// The chunk the entry loads: its name is the module's.
const APP_SCRIPT = "mountPage";

export function preloadAppScript(): Plugin {
  return {
    name: "quillmarrow-preload-app-script",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, context) {
        const scripts = Object.values(context.bundle ?? {}).filter(
          (output) => output.type === "chunk" && output.isDynamicEntry && output.name === APP_SCRIPT,
        );
        if (scripts.length !== 1) throw new Error(`expected one ${APP_SCRIPT} chunk, found ${scripts.length}`);
        return [
          {
            tag: "link",
            attrs: { rel: "modulepreload", href: `/${scripts[0]!.fileName}`, crossorigin: "" },
            injectTo: "head",
          },
        ];
      },
    },
  };
}
