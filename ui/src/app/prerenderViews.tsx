// At build time: the markup of each prerendered view, rendered by the app itself from the page
// storage that view stands for (see prerenderedViews.ts).
import { renderToString } from "react-dom/server";
import { PageRoot } from "@/app/PageRoot";
import { PRERENDERED_VIEWS, type PrerenderedViewName } from "@/app/prerenderedViews";

export { PRERENDERED_ATTRIBUTE, PRERENDERED_WINDOW_WIDTH } from "@/app/prerenderedViews";

export function prerenderView(name: PrerenderedViewName): string {
  window.localStorage.clear();
  for (const [key, value] of Object.entries(PRERENDERED_VIEWS[name])) window.localStorage.setItem(key, value);
  // As markup the app takes over (its texts kept apart as it renders them). React puts hints to
  // preload the images it renders ahead of the markup; the view's image is fetched with the page
  // all the same.
  return renderToString(<PageRoot />).replace(/^(<link [^>]*>)+/, "");
}

export const PRERENDERED_VIEW_NAMES = Object.keys(PRERENDERED_VIEWS) as PrerenderedViewName[];
