import type { NativeBridge } from "@/native/bridge";

export type Answer = (args: Record<string, unknown>) => unknown;

// A stand-in for the shell's page global: answers what it is given and rejects other names as the shell does.
export function installBridge(answers: Record<string, Answer>, windowLabel = "main") {
  const calls: { name: string; args: Record<string, unknown> }[] = [];
  const bridge: NativeBridge = {
    windowLabel,
    invoke: async (name, args = {}) => {
      calls.push({ name, args });
      const answer = answers[name];
      if (!answer) throw `command ${name} not found`;
      return answer(args);
    },
    listen: async () => () => {},
  };
  window.quillmarrow = bridge;
  return calls;
}
