// The page global the shell installs before any page script runs.
export type BridgeEvent = { event: string; payload: unknown };

export interface NativeBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(channel: string, handler: (event: BridgeEvent) => void): Promise<() => void>;
  windowLabel: string;
}

declare global {
  interface Window {
    quillmarrow?: NativeBridge;
  }
}

export function nativeBridge(): NativeBridge | undefined {
  return typeof window === "undefined" ? undefined : window.quillmarrow;
}

export function runsInApp(): boolean {
  return nativeBridge() !== undefined;
}
