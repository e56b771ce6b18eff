import { useEffect, useEffectEvent } from "react";
import { listen } from "@/native/bridge";
import type { EventPayloads } from "@/native/records";

// Listens to a native event channel while enabled. A registration that completes after the clean-up is undone at once.
export function useCoachChannel<Channel extends keyof EventPayloads>(
  channel: Channel,
  enabled: boolean,
  onPayload: (payload: EventPayloads[Channel]) => void,
): void {
  const handle = useEffectEvent(onPayload);
  useEffect(() => {
    if (!enabled) return;
    let ended = false;
    let unlisten: (() => void) | null = null;
    void listen(channel, (event) => handle(event.payload)).then(
      (stop) => {
        if (ended) stop();
        else unlisten = stop;
      },
      () => {},
    );
    return () => {
      ended = true;
      unlisten?.();
    };
  }, [channel, enabled]);
}
