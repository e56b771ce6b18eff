// The page's listeners of the native event channels. The shell delivers events in batches, each a
// flat list of channel and payload JSON text, in the order they were emitted; a payload is read only
// when its channel has listeners.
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

  // A faulty listener is reported and the others still get the event; a batch is delivered whole,
  // in order, within one task, so what the listeners change is drawn once for the batch.
  deliver = (batch: readonly string[]): void => {
    for (let index = 0; index + 1 < batch.length; index += 2) this.deliverOne(batch[index]!, batch[index + 1]!);
  };

  private deliverOne(channel: string, payloadText: string): void {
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
  }
}
