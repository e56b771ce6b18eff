import { useRef } from "react";

type AutoFocusHandlers = { onOpenAutoFocus?: (event: Event) => void; onCloseAutoFocus?: (event: Event) => void };

// The element that has focus now, if it is not the page's body: what opens a dialog.
export function focusedOpener(): HTMLElement | null {
  const active = document.activeElement;
  return active instanceof HTMLElement && active !== document.body ? active : null;
}

// Gives focus back to the element that opened something. An opener whose view was left and drawn
// again is a new element by the same id; when neither is there to take it, focus goes to the page's
// main region, so a keyboard player is never left on the page's body.
export function focusBack(opener: HTMLElement | null) {
  const usable = (element: HTMLElement | null) => element?.isConnected && !element.matches(":disabled");
  const again = opener?.id ? document.getElementById(opener.id) : null;
  const target = usable(opener) ? opener : usable(again) ? again : document.querySelector("main");
  target?.focus();
}

// Where focus goes when a dialog or sheet closes: back to the element that had it when it opened
// (opened from state, the primitive knows no trigger of its own). The caller's own handlers run
// first; one that prevents the default keeps focus where it put it.
export function useReturnFocus({ onOpenAutoFocus, onCloseAutoFocus }: AutoFocusHandlers): Required<AutoFocusHandlers> {
  const opener = useRef<HTMLElement | null>(null);
  return {
    onOpenAutoFocus: (event) => {
      opener.current = focusedOpener();
      onOpenAutoFocus?.(event);
    },
    onCloseAutoFocus: (event) => {
      onCloseAutoFocus?.(event);
      if (event.defaultPrevented) return;
      event.preventDefault();
      focusBack(opener.current);
    },
  };
}
