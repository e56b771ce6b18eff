// Shows the window's prerendered view while the app's script loads (see prerenderedViews.ts).
import { handHeldInputTo, holdFirstViewInput, type HeldInput } from "@/app/firstViewInput";
import { pageTextFacesReady } from "@/app/loadTextFacesNow";
import { PRERENDERED_ATTRIBUTE, prerenderedViewFor } from "@/app/prerenderedViews";
import { afterNextPaint } from "@/shared/firstFrame";

// Gives what the player did on the prerendered view, once it is about to go.
let endHoldingInput: (() => HeldInput) | null = null;

// Puts the window's prerendered view, if any, into the root and shows the root once the faces have
// arrived (index.html keeps it hidden until then, so no text is laid out in fallback faces).
// Settles once that view is on screen, so that running the app's script does not hold it back.
export async function showPrerenderedView(page: Document): Promise<void> {
  const root = page.getElementById("root");
  if (!root) return;
  const pageWindow = page.defaultView;
  const name = pageWindow && prerenderedViewFor(pageWindow.location.search, pageWindow.innerWidth);
  const template = name && page.querySelector<HTMLTemplateElement>(`template[${PRERENDERED_ATTRIBUTE}="${name}"]`);
  if (template) {
    root.append(template.content.cloneNode(true));
    root.setAttribute(PRERENDERED_ATTRIBUTE, name);
    // Screen readers wait for the app's view, which takes this one's place.
    root.setAttribute("aria-busy", "true");
    endHoldingInput = holdFirstViewInput(root);
  }
  await pageTextFacesReady;
  root.hidden = false;
  if (!template) return;
  performance.mark("page first view shown");
  await new Promise<void>((painted) => afterNextPaint(painted));
}

// Starts the app in the root. Over a prerendered view the app takes that view's elements for its
// own (they are its first render's markup) instead of drawing them again, and makes there what the
// player did on the view meanwhile; from then on the root is the app's.
export function startAppIn(root: HTMLElement, app: { takeOver: () => void; render: () => void }): void {
  if (!root.hasAttribute(PRERENDERED_ATTRIBUTE)) return app.render();
  const held = endHoldingInput?.();
  endHoldingInput = null;
  app.takeOver();
  root.removeAttribute(PRERENDERED_ATTRIBUTE);
  root.removeAttribute("aria-busy");
  if (held) handHeldInputTo(root, held);
}
