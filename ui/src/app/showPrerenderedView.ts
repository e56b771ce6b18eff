// Shows the window's prerendered view while the app's script loads (see prerenderedViews.ts).
import { pageTextFacesReady } from "@/app/loadTextFacesNow";
import { PRERENDERED_ATTRIBUTE, prerenderedViewFor } from "@/app/prerenderedViews";
import { afterNextPaint } from "@/shared/firstFrame";

// Puts the window's prerendered view, if any, into the root and shows the root once the faces have
// arrived (index.html keeps it hidden until then, so no text is laid out in fallback faces).
// Settles once that view is on screen, so that parsing the app's script does not hold it back.
export async function showPrerenderedView(page: Document): Promise<void> {
  const root = page.getElementById("root");
  if (!root) return;
  const pageWindow = page.defaultView;
  const name = pageWindow && prerenderedViewFor(pageWindow.location.search, pageWindow.innerWidth);
  const template = name && page.querySelector<HTMLTemplateElement>(`template[${PRERENDERED_ATTRIBUTE}="${name}"]`);
  if (template) {
    root.append(template.content.cloneNode(true));
    root.setAttribute(PRERENDERED_ATTRIBUTE, name);
    root.inert = true;
  }
  await pageTextFacesReady;
  root.hidden = false;
  if (!template) return;
  performance.mark("page first view shown");
  await new Promise<void>((painted) => afterNextPaint(painted));
}

// Once the app has rendered its first view in the root, the root is the app's.
export function endPrerenderedView(root: HTMLElement): void {
  root.removeAttribute(PRERENDERED_ATTRIBUTE);
  root.inert = false;
}
