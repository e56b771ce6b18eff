// The status line's text and the busy flag of the one operation that runs at a time.
import { useCallback, useRef, useState } from "react";
import { toServerDataWording } from "@/shared/statusText";
import { errorText } from "@/native/bridge";
import type { RunBusy } from "@/shared/operations";

export function useStatusLine() {
  // No text means the line shows the readiness state.
  const [statusText, setStatusTextState] = useState<string | null>("Starting Quillmarrow…");
  const [busy, setBusy] = useState(false);

  // Counts every change of the line, so an operation can tell whether anything spoke after its busy text.
  // An empty text says nothing either.
  const statusChanges = useRef(0);
  const setStatusText = useCallback((text: string | null) => {
    statusChanges.current += 1;
    setStatusTextState(text || null);
  }, []);

  const runBusy: RunBusy = useCallback(
    async (text, action) => {
      setBusy(true);
      setStatusText(text);
      const busyTextShown = statusChanges.current;
      try {
        await action();
        // A quiet operation leaves no busy text behind that reads as still working.
        if (statusChanges.current === busyTextShown) setStatusText(null);
      } catch (error) {
        setStatusText(toServerDataWording(errorText(error)));
      } finally {
        setBusy(false);
      }
    },
    [setStatusText],
  );

  return { statusText, setStatusText, busy, runBusy };
}
