import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";

// The suite shares the machine with the native build and tests: waits for the page give it time
// (a wait ends as soon as its check holds, so a long bound costs a passing test nothing).
configure({ asyncUtilTimeout: 15000 });

// jsdom lacks these browser parts that the kit's primitives use.
class ResizeObserverStandIn {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= ResizeObserverStandIn as unknown as typeof ResizeObserver;
Element.prototype.scrollTo ??= function scrollTo() {};

// Test files share one page per worker: each starts from an empty page storage, no shell bridge
// and real timers, as a freshly loaded page would, and empties the page after every test (the
// library does that itself only for the first file of a worker, which imports it).
localStorage.clear();
delete window.quillmarrow;
vi.useRealTimers();
afterEach(() => cleanup());
