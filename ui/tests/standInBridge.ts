// The one stand-in for the shell's page global in the UI's tests, the unit tests' and the browser
// test's alike: it answers the commands it is given with copies of their JSON form (as the shell
// hands the page parsed JSON), rejects with what an answer throws, rejects a name it has no answer
// for as the shell does, records every call, and lets a test push events on a channel.
import type { BridgeEvent, NativeBridge } from "@/native/bridge";

export type Answer = (args: Record<string, unknown>) => unknown;
export type Call = { name: string; args: Record<string, unknown> };

const jsonCopy = <T>(value: T): T => (value === undefined ? (null as T) : JSON.parse(JSON.stringify(value)));

export function standInBridge(answers: Record<string, Answer>, windowLabel = "main") {
  const calls: Call[] = [];
  const listeners = new Map<string, Set<(event: BridgeEvent) => void>>();
  const bridge: NativeBridge = {
    windowLabel,
    invoke: async (name, args = {}) => {
      calls.push({ name, args: jsonCopy(args) });
      const answer = answers[name];
      if (!answer) throw `command ${name} not found`;
      return jsonCopy(await answer(args));
    },
    listen: async (channel, handler) => {
      const handlers = listeners.get(channel) ?? new Set();
      handlers.add(handler);
      listeners.set(channel, handlers);
      return () => handlers.delete(handler);
    },
  };
  return {
    bridge,
    calls,
    callsOf: (name: string) => calls.filter((call) => call.name === name),
    emit: (channel: string, payload: unknown) =>
      listeners.get(channel)?.forEach((handler) => handler({ event: channel, payload })),
    listening: (channel: string) => listeners.get(channel)?.size ?? 0,
  };
}

// Installs a stand-in as the page's `window.quillmarrow`.
export function installBridge(answers: Record<string, Answer>, windowLabel = "main") {
  const standIn = standInBridge(answers, windowLabel);
  window.quillmarrow = standIn.bridge;
  return standIn;
}
