import { memo } from "react";
import { isEmptyCanvas, type CanvasPanel, type CanvasState } from "@/features/coach/canvas";
import { CoachFrameRenderer } from "@/features/coach/CoachFrameRenderer";

// A panel set, appended or replaced less than this long ago slides in and pulses once.
const FRESH_MS = 12_000;

export function isFreshPanel(touchedAt: number | undefined, now: number): boolean {
  return touchedAt !== undefined && touchedAt > 0 && now - touchedAt < FRESH_MS;
}

function Panel({ panel, touchedAt, now }: { panel: CanvasPanel; touchedAt: number | undefined; now: number }) {
  const severity = typeof panel.severity === "string" ? panel.severity : "info";
  return (
    <article
      className="coach-panel"
      data-severity={severity}
      data-fresh={isFreshPanel(touchedAt, now) ? "true" : undefined}
    >
      <CoachFrameRenderer data={{ spec: panel.spec, state: panel.state }} />
    </article>
  );
}

export const CoachCanvas = memo(function CoachCanvas({ state }: { state: CanvasState }) {
  if (isEmptyCanvas(state)) return null;
  // eslint-disable-next-line react-hooks/purity -- freshness is read at render: each poll that changes the canvas renders it anew
  const now = Date.now();
  const panel = (item: CanvasPanel, index: number) => (
    <Panel key={`${item.id}:${index}`} panel={item} touchedAt={state.touched[item.id]} now={now} />
  );
  return (
    <div className="coach-canvas" data-testid="coach-canvas">
      {state.hero && <div className="coach-canvas-hero">{panel(state.hero, 0)}</div>}
      {state.main.length > 0 && <div className="coach-canvas-main">{state.main.map(panel)}</div>}
      {state.dock.length > 0 && <div className="coach-canvas-dock">{state.dock.map(panel)}</div>}
    </div>
  );
});
