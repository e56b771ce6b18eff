// The page's listeners of the native event channels. The shell delivers each event as its channel
// and the payload's JSON text, read only when someone listens.
import type { BridgeEvent } from "@/native/bridge";

type BridgeListener = (event: BridgeEvent) => void;

export class Channels {
  private readonly listeners = new Map<string, Set<BridgeListener>>();

  listen = (channel: string, listener: BridgeListener): Promise<() => void> => {
    if (typeof listener !== "function") return Promise.reject("listen needs a handler function");
    const key = String(channel);
    let entries = this.listeners.get(key);
    if (!entries) this.listeners.set(key, (entries = new Set()));
    // One entry per call, so the same function listening twice is unlistened one call at a time.
    const entry: BridgeListener = (event) => listener(event);
    entries.add(entry);
    return Promise.resolve(() => {
      entries.delete(entry);
    });
  };

  // A faulty listener is reported and the others still get the event.
  deliver = (channel: string, payloadText: string): void => {
    const entries = this.listeners.get(channel);
    if (!entries || entries.size === 0) return;
    const payload: unknown = JSON.parse(payloadText);
    for (const entry of Array.from(entries)) {
      try {
        entry({ event: channel, payload });
      } catch (error) {
        console.error(error);
      }
    }
  };
}
