import { useLayoutEffect, useRef } from "react";

// A ref that follows the latest value once each render is committed, so a stable callback can read
// the current value without being made anew on every change of it.
export function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
