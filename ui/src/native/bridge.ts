import type { CommandTypes, EventPayloads } from "@/native/records";

// The page global the shell installs before any page script runs. Its presence is how the page
// knows it runs inside the app.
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

// The shell rejects with the error text as a string; an error shows its message, anything else its
// JSON form (a value JSON cannot write, such as undefined, its plain text).
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

// The commands the page calls, the shell's own among them, each with the argument object it sends
// and the answer it resolves with, as the native declarations give them (CommandTypes, generated
// from them): a name the page may not call, an argument of the wrong type, or an answer taken for
// another, does not compile.
export type CommandName = keyof CommandTypes;
export type ArgumentsOf<Name extends CommandName> = CommandTypes[Name]["arguments"];
export type AnswerOf<Name extends CommandName> = CommandTypes[Name]["answer"];
// A command that requires arguments cannot be called without them.
export type ArgumentsParameter<Name extends CommandName> =
  Record<string, never> extends ArgumentsOf<Name> ? [arguments?: ArgumentsOf<Name>] : [arguments: ArgumentsOf<Name>];

// Optional arguments the caller leaves out are not sent at all.
export async function invoke<Name extends CommandName>(
  name: Name,
  ...args: ArgumentsParameter<Name>
): Promise<AnswerOf<Name>> {
  const bridge = nativeBridge();
  if (!bridge) throw `command ${name} not found`;
  const present = Object.fromEntries(Object.entries(args[0] ?? {}).filter(([, value]) => value !== undefined));
  // The shell answers each command as its declaration writes it.
  return (await bridge.invoke(name, present)) as AnswerOf<Name>;
}

// An event of one channel, its payload of the type the native declaration of the channel gives.
export type ChannelEvent<Channel extends keyof EventPayloads> = { event: Channel; payload: EventPayloads[Channel] };

export async function listen<Channel extends keyof EventPayloads>(
  channel: Channel,
  handler: (event: ChannelEvent<Channel>) => void,
): Promise<() => void> {
  const bridge = nativeBridge();
  if (!bridge) return () => {};
  // The shell sends each channel's payload as its declaration writes it.
  return bridge.listen(channel, (event) => handler(event as ChannelEvent<Channel>));
}

export function currentWindowLabel(): string {
  return nativeBridge()?.windowLabel ?? "main";
}
