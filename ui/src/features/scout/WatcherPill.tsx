import { ClipboardCheck, ClipboardX, Loader2 } from "lucide-react";
import { Button } from "@/kit/button";
import type { WatcherState } from "@/features/scout/useClipboardWatcher";
import { pluralS } from "@/features/scout/scoutScoring";

function watcherTexts(state: WatcherState): { label: string; detail: string; tooltip?: string } {
  switch (state.kind) {
    case "watching":
      return {
        label: "Watching clipboard",
        detail: "for ZAZUV1: snapshot",
        tooltip: "Click to re-check the clipboard now.",
      };
    case "denied":
      return {
        label: "Clipboard blocked",
        detail: "Click to retry, or paste manually",
        tooltip: "Click to retry reading the clipboard.",
      };
    case "importing":
      return { label: "Importing snapshot", detail: "Decoding…" };
    case "imported":
      return { label: `Imported ${state.count} applicant${pluralS(state.count)}`, detail: state.sessionId };
    case "error":
      return { label: "Snapshot rejected", detail: state.message, tooltip: "Click to retry." };
  }
}

export function WatcherPill({ state, onCheck }: { state: WatcherState; onCheck: () => void }) {
  const texts = watcherTexts(state);
  const Icon =
    state.kind === "importing"
      ? Loader2
      : state.kind === "denied" || state.kind === "error"
        ? ClipboardX
        : ClipboardCheck;
  return (
    <Button
      variant="outline"
      data-watcher={state.kind}
      title={texts.tooltip}
      className="h-auto py-1 text-left"
      onClick={onCheck}
    >
      <Icon className={state.kind === "importing" ? "animate-spin" : undefined} />
      <span className="flex flex-col">
        <span className="text-sm font-medium">{texts.label}</span>
        <span className="text-xs text-[var(--text-secondary)]">{texts.detail}</span>
      </span>
    </Button>
  );
}
