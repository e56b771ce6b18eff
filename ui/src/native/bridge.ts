import type { EventPayloads } from "@/native/records";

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

export async function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = nativeBridge();
  if (!bridge) throw `command ${name} not found`;
  return (await bridge.invoke(name, args)) as T;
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
