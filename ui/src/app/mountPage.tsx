import "@/app/markScriptStarted";
import { pageTextFacesReady } from "@/app/loadTextFacesNow";
import { StrictMode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { PageRoot } from "@/app/PageRoot";
import { replacePrerenderedView } from "@/app/showPrerenderedView";
import { prepareClassMerging } from "@/kit/cn";

// The page's start-up steps, marked for the start-up benchmark: each costs microseconds.
performance.mark("page modules run");
const root = document.getElementById("root");
if (root) {
  void pageTextFacesReady.then(() => {
    performance.mark("page faces ready");
    const page = createRoot(root);
    // Rendered at once: a scheduled render would wait behind whatever the page queued meanwhile.
    // It takes the place of the prerendered view in the same frame.
    replacePrerenderedView(root, () =>
      flushSync(() =>
        page.render(
          <StrictMode>
            <PageRoot />
          </StrictMode>,
        ),
      ),
    );
    performance.mark("first view rendered");
  });
  prepareClassMerging();
}
