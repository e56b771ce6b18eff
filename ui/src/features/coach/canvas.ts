import { CANVAS_SLOTS, type CanvasSlot } from "@/features/coach/frameEnums";
import { isCoachCanvas, isJsonObject, type JsonObject } from "@/features/coach/frameFormats";

// The coach canvas: a hero panel, a grid of main panels and a dock, changed only by the operations findings carry.
export type CanvasPanel = JsonObject & { id: string };

export interface CanvasState {
  hero: CanvasPanel | null;
  main: CanvasPanel[];
  dock: CanvasPanel[];
  touched: Record<string, number>;
}

export const EMPTY_CANVAS: CanvasState = Object.freeze({ hero: null, main: [], dock: [], touched: {} }) as CanvasState;

export function isEmptyCanvas(state: CanvasState): boolean {
  return state.hero === null && state.main.length === 0 && state.dock.length === 0;
}

type ListSlot = "main" | "dock";
const LIST_SLOTS: ListSlot[] = ["main", "dock"];

function slotOf(value: unknown): CanvasSlot | null {
  return CANVAS_SLOTS.includes(value as CanvasSlot) ? (value as CanvasSlot) : null;
}

function panelOf(value: unknown): CanvasPanel | null {
  return isJsonObject(value) && typeof value.id === "string" ? (value as CanvasPanel) : null;
}

function panelIdOf(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

function withoutTouched(touched: Record<string, number>, ids: string[]): Record<string, number> {
  const next = { ...touched };
  ids.forEach((id) => delete next[id]);
  return next;
}

function clearSlot(state: CanvasState, slot: CanvasSlot): CanvasState {
  if (slot === "hero") {
    if (!state.hero) return state;
    return { ...state, hero: null, touched: withoutTouched(state.touched, [state.hero.id]) };
  }
  if (state[slot].length === 0) return state;
  return {
    ...state,
    [slot]: [],
    touched: withoutTouched(
      state.touched,
      state[slot].map((panel) => panel.id),
    ),
  };
}

function appendPanel(state: CanvasState, slot: CanvasSlot, panel: CanvasPanel, time: number): CanvasState {
  const touched = { ...state.touched, [panel.id]: time };
  if (slot === "hero") return { ...state, hero: panel, touched };
  return { ...state, [slot]: [...state[slot].filter((other) => other.id !== panel.id), panel], touched };
}

function replacePanel(state: CanvasState, panelId: string, panel: CanvasPanel, time: number): CanvasState {
  const touched = { ...state.touched, [panel.id]: time };
  if (state.hero?.id === panelId) return { ...state, hero: panel, touched };
  for (const slot of LIST_SLOTS) {
    const index = state[slot].findIndex((other) => other.id === panelId);
    if (index < 0) continue;
    const list = [...state[slot]];
    list[index] = panel;
    return { ...state, [slot]: list, touched };
  }
  return state;
}

function removePanel(state: CanvasState, panelId: string): CanvasState {
  const touched = withoutTouched(state.touched, [panelId]);
  if (state.hero?.id === panelId) return { ...state, hero: null, touched };
  for (const slot of LIST_SLOTS) {
    const index = state[slot].findIndex((other) => other.id === panelId);
    if (index < 0) continue;
    return { ...state, [slot]: state[slot].filter((_, at) => at !== index), touched };
  }
  return state;
}

function applyOp(state: CanvasState, op: unknown, time: number): CanvasState {
  if (!isJsonObject(op)) return state;
  const slot = slotOf(op.slot);
  const panel = panelOf(op.panel);
  const panelId = panelIdOf(op.panelId);
  switch (op.op) {
    case "set":
      if (!slot || !panel) return state;
      return appendPanel(slot === "hero" ? state : clearSlot(state, slot), slot, panel, time);
    case "append":
      return slot && panel ? appendPanel(state, slot, panel, time) : state;
    case "replace":
      return panelId !== null && panel ? replacePanel(state, panelId, panel, time) : state;
    case "remove":
      return panelId !== null ? removePanel(state, panelId) : state;
    case "clear":
      return slot ? clearSlot(state, slot) : state;
    default:
      return state;
  }
}

// Returns the very same state when nothing changed, so the display can skip a redraw.
export function applyCanvasOps(state: CanvasState, canvas: { ops: unknown[] }, time: number = Date.now()): CanvasState {
  return canvas.ops.reduce<CanvasState>((current, op) => applyOp(current, op, time), state);
}

export function canvasFromFindings(findings: readonly { canvas?: unknown; createdAt?: number }[]): CanvasState {
  return findings.reduce<CanvasState>(
    (state, finding) =>
      isCoachCanvas(finding.canvas) ? applyCanvasOps(state, finding.canvas, finding.createdAt ?? 0) : state,
    EMPTY_CANVAS,
  );
}
