import type { BridgeEvent, NativeBridge } from "@/native/bridge";

export type CoachAnswer = (args: Record<string, unknown>) => unknown;

// A stand-in for the shell's page global that answers commands and lets a test push events on a channel.
export function installCoachBridge(answers: Record<string, CoachAnswer>) {
  const calls: { name: string; args: Record<string, unknown> }[] = [];
  const listeners = new Map<string, Set<(event: BridgeEvent) => void>>();
  const bridge: NativeBridge = {
    windowLabel: "main",
    invoke: async (name, args = {}) => {
      calls.push({ name, args });
      const answer = answers[name];
      if (!answer) throw `command ${name} not found`;
      return answer(args);
    },
    listen: async (channel, handler) => {
      const set = listeners.get(channel) ?? new Set();
      set.add(handler);
      listeners.set(channel, set);
      return () => set.delete(handler);
    },
  };
  window.quillmarrow = bridge;
  return {
    calls,
    callsOf: (name: string) => calls.filter((call) => call.name === name),
    emit: (channel: string, payload: unknown) =>
      listeners.get(channel)?.forEach((handler) => handler({ event: channel, payload })),
    listening: (channel: string) => listeners.get(channel)?.size ?? 0,
  };
}
