// The Imperator Averzian board: nine squares, three active at a time; three claimed portals in a line lose.
export type Square = number;

export interface BoardState {
  claimed: Square[];
  active: Square[];
  claimHistory: Square[];
}

export interface BoardRecommendation {
  status: "ready" | "needs-active" | "invalid";
  message: string;
  breakTargets: Square[];
  letClaim: Square | null;
  immediateLossSquares: Square[];
  checkmate: boolean;
}

export type ClickMode = "active" | "claimed";

export const EMPTY_BOARD: BoardState = { claimed: [], active: [], claimHistory: [] };

export const BOARD_LINES: Square[][] = [
  [1, 2, 3],
  [4, 5, 6],
  [7, 8, 9],
  [1, 4, 7],
  [2, 5, 8],
  [3, 6, 9],
  [1, 5, 9],
  [3, 5, 7],
];

const CORNERS = [1, 3, 7, 9];
const CENTRE = 5;

const isSquare = (value: unknown): value is Square =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= 9;
const hasRepeats = (list: Square[]) => new Set(list).size !== list.length;
const ascending = (list: Square[]) => [...list].sort((a, b) => a - b);

function unplayable(status: "needs-active" | "invalid", message: string): BoardRecommendation {
  return { status, message, breakTargets: [], letClaim: null, immediateLossSquares: [], checkmate: false };
}

export function validateBoard(state: BoardState): BoardRecommendation | null {
  const { claimed, active } = state;
  if (![...claimed, ...active].every(isSquare)) return unplayable("invalid", "Correct the board squares.");
  if (hasRepeats(claimed) || hasRepeats(active)) return unplayable("invalid", "Correct duplicate squares.");
  if (claimed.some((square) => active.includes(square)))
    return unplayable("invalid", "A square cannot be claimed and active.");
  if (BOARD_LINES.some((line) => line.every((square) => claimed.includes(square))))
    return unplayable("invalid", "Correct claimed portals.");
  if (active.length < 3) return unplayable("needs-active", "Mark the three active Voidshaper squares.");
  if (active.length > 3) return unplayable("invalid", "Mark exactly three active squares.");
  return null;
}

function completesLine(square: Square, claimed: Square[]): boolean {
  return BOARD_LINES.some(
    (line) => line.includes(square) && line.every((other) => other === square || claimed.includes(other)),
  );
}

function rankOf(square: Square, lossSquares: Square[]): number {
  if (lossSquares.includes(square)) return 0;
  if (square === CENTRE) return 1;
  return CORNERS.includes(square) ? 2 : 3;
}

export function recommendBoard(state: BoardState): BoardRecommendation {
  const problem = validateBoard(state);
  if (problem) return problem;
  const immediateLossSquares = state.active.filter((square) => completesLine(square, state.claimed));
  const order = [...state.active].sort(
    (a, b) => rankOf(a, immediateLossSquares) - rankOf(b, immediateLossSquares) || a - b,
  );
  const checkmate = immediateLossSquares.length === state.active.length;
  return {
    status: "ready",
    message: checkmate ? "Checkmate. Every active square loses." : "Break the highlighted two.",
    breakTargets: order.slice(0, 2),
    letClaim: order[2] ?? null,
    immediateLossSquares,
    checkmate,
  };
}

function historyOf(state: BoardState): Square[] {
  return state.claimHistory ?? state.claimed;
}

export function commitClaim(state: BoardState, square: Square): BoardState {
  return { claimed: ascending([...state.claimed, square]), active: [], claimHistory: [...historyOf(state), square] };
}

export function applySquareClick(state: BoardState, square: Square, mode: ClickMode): BoardState {
  const history = historyOf(state);
  const active = state.active.filter((other) => other !== square);
  if (mode === "claimed") {
    if (state.claimed.includes(square)) {
      return {
        claimed: state.claimed.filter((other) => other !== square),
        active,
        claimHistory: history.filter((other) => other !== square),
      };
    }
    return { claimed: ascending([...state.claimed, square]), active, claimHistory: [...history, square] };
  }
  if (state.active.length === 3) {
    return state.active.includes(square) ? commitClaim(state, square) : state;
  }
  if (state.active.includes(square)) return { ...state, claimHistory: history, active };
  if (state.claimed.includes(square)) return state;
  return { ...state, claimHistory: history, active: ascending([...state.active, square]) };
}

export function undoClaim(state: BoardState): BoardState {
  const history = historyOf(state);
  if (history.length === 0) return state;
  const last = history[history.length - 1];
  return {
    claimed: state.claimed.filter((square) => square !== last),
    active: state.active,
    claimHistory: history.slice(0, -1),
  };
}

// Squares 1 to 9 only, each once, first occurrence kept.
function cleanSquares(value: unknown): Square[] {
  if (!Array.isArray(value)) return [];
  const seen: Square[] = [];
  for (const entry of value) if (isSquare(entry) && !seen.includes(entry)) seen.push(entry);
  return seen;
}

export function normalizeBoardState(value: unknown): BoardState {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return EMPTY_BOARD;
  const record = value as Record<string, unknown>;
  const claimed = cleanSquares(record.claimed);
  const history = cleanSquares(record.claimHistory).filter((square) => claimed.includes(square));
  return {
    claimed,
    active: cleanSquares(record.active).filter((square) => !claimed.includes(square)),
    claimHistory: history.length ? history : claimed,
  };
}
