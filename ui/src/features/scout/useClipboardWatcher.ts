import { useCallback, useEffect, useRef, useState } from "react";
import { hasSnapshotPrefix } from "@/features/scout/scoutScoring";
import { useLatest } from "@/kit/use-latest";

export type WatcherState =
  | { kind: "watching" }
  | { kind: "denied" }
  | { kind: "importing" }
  | { kind: "imported"; count: number; sessionId: string }
  | { kind: "error"; message: string };

const POLL_MS = 1500;
const SETTLE_MS = 4000;

async function readClipboard(): Promise<string> {
  if (!navigator.clipboard?.readText) throw new Error("clipboard unavailable");
  return navigator.clipboard.readText();
}

// Watches the clipboard while the window has focus and hands each new snapshot text to `importText`
// once; a click on the pill re-checks even a text seen before.
export function useClipboardWatcher(importText: (trimmed: string) => void) {
  const [watcher, setWatcher] = useState<WatcherState>({ kind: "watching" });
  const lastText = useRef("");
  const importRef = useLatest(importText);

  const take = useCallback(
    (raw: string) => {
      lastText.current = raw;
      importRef.current(raw.trim());
    },
    [importRef],
  );

  const poll = useCallback(async () => {
    if (!document.hasFocus()) return;
    let text: string;
    try {
      text = await readClipboard();
    } catch {
      setWatcher((current) => (current.kind === "watching" ? { kind: "denied" } : current));
      return;
    }
    if (text === "" || text === lastText.current) return;
    if (hasSnapshotPrefix(text.trim())) take(text);
  }, [take]);

  const checkNow = useCallback(async () => {
    let text: string;
    try {
      text = await readClipboard();
    } catch {
      setWatcher({ kind: "denied" });
      return;
    }
    if (hasSnapshotPrefix(text.trim())) take(text);
    else
      setWatcher({
        kind: "error",
        message: text.trim() === "" ? "Clipboard is empty." : "Clipboard does not contain a ZAZUV1: snapshot.",
      });
  }, [take]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- poll sets state only once the clipboard answers
    void poll();
    const timer = window.setInterval(() => void poll(), POLL_MS);
    const onFocus = () => void poll();
    window.addEventListener("focus", onFocus);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener("focus", onFocus);
    };
  }, [poll]);

  useEffect(() => {
    if (watcher.kind !== "imported" && watcher.kind !== "error") return;
    const timer = window.setTimeout(() => setWatcher({ kind: "watching" }), SETTLE_MS);
    return () => window.clearTimeout(timer);
  }, [watcher]);

  // A manual import counts as seen, so the watcher does not take the same text again.
  const remember = useCallback((text: string) => {
    lastText.current = text;
  }, []);

  return { watcher, setWatcher, checkNow, remember };
}
