// The view on show, and the scroll area that goes back to the top when it changes.
import { useCallback, useRef, useState } from "react";
import { endFirstView } from "@/shared/firstFrame";
import type { ViewId } from "@/shared/viewId";
import { useLatest } from "@/kit/use-latest";

export function useView() {
  const [view, setViewState] = useState<ViewId>("check");
  const viewportRef = useRef<HTMLDivElement>(null);

  const viewRef = useLatest(view);
  const setView = useCallback(
    (next: ViewId) => {
      if (next !== viewRef.current) endFirstView();
      setViewState(next);
      viewportRef.current?.scrollTo({ top: 0, left: 0 });
    },
    [viewRef],
  );

  return { view, setView, viewportRef };
}
