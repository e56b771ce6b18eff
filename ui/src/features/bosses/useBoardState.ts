import { useCallback, useEffect, useRef, useState } from "react";
import { EMPTY_BOARD, normalizeBoardState, type BoardState } from "@/features/bosses/board";

export const BOARD_STORAGE_KEY = "qmw.boss-tools.imperator-averzian.board";
export const BOARD_CHANNEL = "qmw:boss-tools:imperator-averzian:board";

interface StoredBoard {
  state: BoardState;
  updatedAt: number;
}

const timeOf = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function parseStoredBoard(value: unknown): StoredBoard {
  if (typeof value !== "object" || value === null) return { state: EMPTY_BOARD, updatedAt: 0 };
  const record = value as Record<string, unknown>;
  return { state: normalizeBoardState(record.state), updatedAt: timeOf(record.updatedAt) };
}

function readStoredBoard(): StoredBoard {
  try {
    const text = window.localStorage.getItem(BOARD_STORAGE_KEY);
    return parseStoredBoard(text ? JSON.parse(text) : null);
  } catch {
    return { state: EMPTY_BOARD, updatedAt: 0 };
  }
}

// One board shared by every window of the app: page storage keeps it, the broadcast channel carries moves at once.
export function useBoardState() {
  const [shown, setShown] = useState<StoredBoard>(readStoredBoard);
  const shownRef = useRef(shown);
  const channelRef = useRef<BroadcastChannel | null>(null);

  const receive = useCallback((value: unknown) => {
    const incoming = parseStoredBoard(value);
    if (incoming.updatedAt < shownRef.current.updatedAt) return;
    shownRef.current = incoming;
    setShown(incoming);
  }, []);

  useEffect(() => {
    const channel = typeof BroadcastChannel === "undefined" ? null : new BroadcastChannel(BOARD_CHANNEL);
    channelRef.current = channel;
    if (channel) channel.onmessage = (event: MessageEvent) => receive(event.data);
    const onStorage = (event: StorageEvent) => {
      if (event.key !== BOARD_STORAGE_KEY || !event.newValue) return;
      try {
        receive(JSON.parse(event.newValue));
      } catch {
        // An unreadable entry from elsewhere is not shown.
      }
    };
    window.addEventListener("storage", onStorage);
    return () => {
      channel?.close();
      channelRef.current = null;
      window.removeEventListener("storage", onStorage);
    };
  }, [receive]);

  const setBoard = useCallback((next: BoardState | ((current: BoardState) => BoardState)) => {
    const current = shownRef.current;
    const state = normalizeBoardState(typeof next === "function" ? next(current.state) : next);
    const stored: StoredBoard = { state, updatedAt: Math.max(Date.now(), current.updatedAt + 1) };
    shownRef.current = stored;
    setShown(stored);
    try {
      window.localStorage.setItem(BOARD_STORAGE_KEY, JSON.stringify(stored));
    } catch {
      // The board still shows and travels over the channel.
    }
    channelRef.current?.postMessage(stored);
  }, []);

  const reset = useCallback(() => setBoard(EMPTY_BOARD), [setBoard]);

  return { board: shown.state, setBoard, reset };
}
