import { useRef } from "react";

type AutoFocusHandlers = { onOpenAutoFocus?: (event: Event) => void; onCloseAutoFocus?: (event: Event) => void };

// Where focus goes when a dialog or sheet closes: back to the element that had it when it opened
// (opened from state, the primitive knows no trigger of its own), or to the page's main region
// when that element is gone, so a keyboard player is never left on the page's body. The caller's
// own handlers run first; one that prevents the default keeps focus where it put it.
export function useReturnFocus({ onOpenAutoFocus, onCloseAutoFocus }: AutoFocusHandlers): Required<AutoFocusHandlers> {
  const opener = useRef<HTMLElement | null>(null);
  return {
    onOpenAutoFocus: (event) => {
      const active = document.activeElement;
      opener.current = active instanceof HTMLElement && active !== document.body ? active : null;
      onOpenAutoFocus?.(event);
    },
    onCloseAutoFocus: (event) => {
      onCloseAutoFocus?.(event);
      if (event.defaultPrevented) return;
      event.preventDefault();
      const back = opener.current;
      const target = back?.isConnected && !back.matches(":disabled") ? back : document.querySelector("main");
      (target as HTMLElement | null)?.focus();
    },
  };
}
