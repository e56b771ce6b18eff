// The page half of the bridge: the shell runs it in each window's page before any page script, as
// its own small script (the build's entry), and it installs `window.quillmarrow` (frozen) and the
// event dispatcher the shell's event scripts call. Nothing is installed outside the shell, where
// the message handler is missing, nor a second time.
import type { NativeBridge } from "@/native/bridge";
import { Channels } from "@/native/pageBridge/channels";
import { HeldTexts } from "@/native/pageBridge/heldTexts";
import { makeInvoke, type MessageHandler } from "@/native/pageBridge/invoke";

// The name the shell's event scripts call (platform/page_bridge_script.cpp).
export const DELIVER_GLOBAL = "__quillmarrowDeliver";

type ShellPage = {
  quillmarrow?: NativeBridge;
  webkit?: { messageHandlers?: { quillmarrow?: MessageHandler } };
};

// `key` is the window's bridge key, which only this closure holds in the page.
export function installPageBridge(
  windowLabel: string,
  key: string,
  page: ShellPage = window as unknown as ShellPage,
): void {
  if (page.quillmarrow) return;
  const handler = page.webkit?.messageHandlers?.quillmarrow;
  if (!handler) return;
  const channels = new Channels();
  const bridge: NativeBridge = {
    invoke: makeInvoke(handler, new HeldTexts(), key),
    listen: channels.listen,
    windowLabel,
  };
  Object.defineProperty(page, DELIVER_GLOBAL, { value: channels.deliver });
  Object.defineProperty(page, "quillmarrow", { value: Object.freeze(bridge), enumerable: true });
}
