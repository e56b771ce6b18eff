// A feature's own part of the frame: what several of its views share while the page lives (the
// sign-in under way, the rows just fixed), made once for each frame store the first time one of
// them asks for it, so the frame neither holds it nor hands it from view to view.
import { useSyncExternalStore } from "react";
import type { FrameStore } from "@/shared/frameStore";
import { useFrame } from "@/shared/useFrame";

export interface FrameSlice<Slice> {
  // The slice of the frame the component is drawn in.
  use: () => Slice;
  // The slice of a given frame, for what runs outside a component.
  of: (frame: FrameStore) => Slice;
}

export function frameSlice<Slice>(create: (frame: FrameStore) => Slice): FrameSlice<Slice> {
  const slices = new WeakMap<FrameStore, Slice>();
  const of = (frame: FrameStore) => {
    let slice = slices.get(frame);
    if (slice === undefined) {
      slice = create(frame);
      slices.set(frame, slice);
    }
    return slice;
  };
  return {
    of,
    use: function useFrameSlice() {
      return of(useFrame());
    },
  };
}

// One value a slice keeps; the components that read it are drawn again when it changes.
export function sliceValue<T>(initial: T) {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set: (next: T | ((current: T) => T)) => {
      value = typeof next === "function" ? (next as (current: T) => T)(value) : next;
      listeners.forEach((listener) => listener());
    },
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

export type SliceValue<T> = ReturnType<typeof sliceValue<T>>;

export function useSliceValue<T>(value: SliceValue<T>): T {
  // The page's prerendered views render the value as it starts.
  return useSyncExternalStore(value.subscribe, value.get, value.get);
}
