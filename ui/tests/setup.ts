import "@testing-library/jest-dom/vitest";

// jsdom lacks these browser parts that the kit's primitives use.
class ResizeObserverStandIn {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= ResizeObserverStandIn as unknown as typeof ResizeObserver;
Element.prototype.scrollTo ??= function scrollTo() {};
