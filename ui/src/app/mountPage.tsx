import "@/app/markScriptStarted";
import { pageTextFacesReady } from "@/app/loadTextFacesNow";
import { flushSync } from "react-dom";
import { createRoot, hydrateRoot } from "react-dom/client";
import { MainWindowPage, PageRoot } from "@/app/PageRoot";
import { startAppIn } from "@/app/showPrerenderedView";
import { prepareClassMerging } from "@/kit/cn";

// The page's start-up steps, marked for the start-up benchmark: each costs microseconds.
performance.mark("page modules run");
const root = document.getElementById("root");
if (root) {
  void pageTextFacesReady.then(() => {
    performance.mark("page faces ready");
    // Rendered at once: a scheduled render would wait behind whatever the page queued meanwhile.
    startAppIn(root, {
      takeOver: () => flushSync(() => hydrateRoot(root, <MainWindowPage />)),
      render: () => flushSync(() => createRoot(root).render(<PageRoot />)),
    });
    performance.mark("first view rendered");
  });
  prepareClassMerging();
}
