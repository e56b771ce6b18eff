import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/react";

// The suite shares the machine with the native build and tests: waits for the page give it time.
configure({ asyncUtilTimeout: 5000 });

// jsdom lacks these browser parts that the kit's primitives use.
class ResizeObserverStandIn {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= ResizeObserverStandIn as unknown as typeof ResizeObserver;
Element.prototype.scrollTo ??= function scrollTo() {};
