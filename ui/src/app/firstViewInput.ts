// What the player does on the prerendered view while it stands in for the app's: that view looks
// like the app's and takes focus like it, so a click or a key made on it is the player's, kept and
// made again on the same control once the app has taken the view over.
//
// The app takes the view's own elements (showPrerenderedView.ts); should it draw the view again
// instead, the two match element by element (prerenderedViews.test.tsx holds them to it), so a
// control is named by its place below the root; one whose counterpart differs in kind or text is
// dropped rather than made on something else.

// An element of the view: the index of each element on the way down from the root, its kind and
// text, and the element itself, which the app's view may have kept.
type Target = { place: number[]; signature: string; element: Element };

type HeldEvent =
  | { kind: "click"; target: Target; init: MouseEventInit }
  | { kind: "key"; type: string; target: Target | null; init: KeyboardEventInit };

export type HeldInput = {
  // In the order they came.
  events: HeldEvent[];
  // Where focus was, and a press not yet released, when the prerendered view went.
  focused: Target | null;
  pressed: Target | null;
};

const signature = (element: Element) => `${element.tagName}:${element.textContent ?? ""}`;

function targetOf(node: EventTarget | null, root: Element): Target | null {
  if (!(node instanceof Element) || node === root || !root.contains(node)) return null;
  const place: number[] = [];
  for (let element = node; element !== root; element = element.parentElement!)
    place.unshift(Array.prototype.indexOf.call(element.parentElement!.children, element));
  return { place, signature: signature(node), element: node };
}

function counterpartOf(target: Target | null, root: Element): Element | null {
  if (!target) return null;
  let element: Element | undefined = root;
  for (const index of target.place) element = element?.children[index];
  return element && signature(element) === target.signature ? element : null;
}

function mouseInit(event: MouseEvent): MouseEventInit {
  const { clientX, clientY, screenX, screenY, button, buttons, detail, ctrlKey, shiftKey, altKey, metaKey } = event;
  const init = { clientX, clientY, screenX, screenY, button, buttons, detail, ctrlKey, shiftKey, altKey, metaKey };
  return { ...init, bubbles: true, cancelable: true, composed: true };
}

function keyInit(event: KeyboardEvent): KeyboardEventInit {
  const { key, code, location, repeat, ctrlKey, shiftKey, altKey, metaKey } = event;
  return { key, code, location, repeat, ctrlKey, shiftKey, altKey, metaKey, bubbles: true, cancelable: true };
}

// Starts keeping what the player does on the view in `root`; the returned function stops and
// gives what was kept. It is called before the app renders in the root, while that view is there.
export function holdFirstViewInput(root: HTMLElement): () => HeldInput {
  const held: HeldInput = { events: [], focused: null, pressed: null };
  const holdKey = (event: KeyboardEvent) =>
    held.events.push({ kind: "key", type: event.type, target: targetOf(event.target, root), init: keyInit(event) });
  const listeners: [string, (event: Event) => void][] = [
    [
      "click",
      (event) => {
        const target = targetOf(event.target, root);
        if (!target) return;
        // The view has no handlers of its own, and a link on it is followed from the app's.
        event.preventDefault();
        held.events.push({ kind: "click", target, init: mouseInit(event as MouseEvent) });
      },
    ],
    [
      "mousedown",
      (event) => {
        if ((event as MouseEvent).button === 0) held.pressed = targetOf(event.target, root);
      },
    ],
    [
      "mouseup",
      (event) => {
        if ((event as MouseEvent).button === 0) held.pressed = null;
      },
    ],
    ["keydown", (event) => holdKey(event as KeyboardEvent)],
    ["keyup", (event) => holdKey(event as KeyboardEvent)],
  ];
  for (const [type, listener] of listeners) window.addEventListener(type, listener, true);
  return () => {
    for (const [type, listener] of listeners) window.removeEventListener(type, listener, true);
    held.focused = targetOf(document.activeElement, root);
    return held;
  };
}

// Makes what was held again on the app's view, now in `root`: focus first, then each click and
// key on its control in the order they came; a press still held down becomes a click if it is
// released on its control, as it would have on one view.
export function handHeldInputTo(root: HTMLElement, held: HeldInput): void {
  const focused = counterpartOf(held.focused, root);
  if (focused instanceof HTMLElement) focused.focus({ preventScroll: true });
  for (const event of held.events) {
    if (event.kind === "click") {
      counterpartOf(event.target, root)?.dispatchEvent(new MouseEvent("click", event.init));
    } else {
      // A key made with nothing focused goes where focus is now.
      const target = event.target ? counterpartOf(event.target, root) : (document.activeElement ?? document.body);
      target?.dispatchEvent(new KeyboardEvent(event.type, event.init));
    }
  }
  const pressed = counterpartOf(held.pressed, root);
  // A pressed element the app's view kept makes its own click when released.
  if (pressed && pressed !== held.pressed?.element) clickOnRelease(pressed);
}

// The press began on an element that has gone, so the browser makes no click of its release.
function clickOnRelease(pressed: Element): void {
  const onRelease = (release: MouseEvent) => {
    if (release.button !== 0) return;
    window.removeEventListener("mouseup", onRelease, true);
    if (release.target instanceof Node && pressed.contains(release.target))
      pressed.dispatchEvent(new MouseEvent("click", mouseInit(release)));
  };
  window.addEventListener("mouseup", onRelease, true);
}
