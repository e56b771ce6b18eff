// At build time: the markup of each prerendered view, rendered by the app itself from the page
// storage that view stands for (see prerenderedViews.ts), in Node, without a window (README.md).
import { renderToString } from "react-dom/server";
import { checkFirstView } from "@/app/firstViewCheck";
import { MainWindowPage } from "@/app/PageRoot";
import { PRERENDERED_VIEWS, type PrerenderedViewName } from "@/app/prerenderedViews";

export { PRERENDERED_ATTRIBUTE, PRERENDERED_WINDOW_WIDTH } from "@/app/prerenderedViews";

function storePageStorageOf(name: PrerenderedViewName) {
  window.localStorage.clear();
  for (const [key, value] of Object.entries(PRERENDERED_VIEWS[name])) window.localStorage.setItem(key, value);
}

export function prerenderView(name: PrerenderedViewName): string {
  storePageStorageOf(name);
  // As markup the app takes over (its texts kept apart as it renders them). React puts hints to
  // preload the images it renders ahead of the markup; the view's image is fetched with the page
  // all the same.
  return renderToString(<MainWindowPage />).replace(/^(<link [^>]*>)+/, "");
}

// Fails, naming the components, when a part of the view does not render without a window.
export function checkPrerenderedView(name: PrerenderedViewName): Promise<void> {
  storePageStorageOf(name);
  return checkFirstView(name, <MainWindowPage />);
}

export const PRERENDERED_VIEW_NAMES = Object.keys(PRERENDERED_VIEWS) as PrerenderedViewName[];
