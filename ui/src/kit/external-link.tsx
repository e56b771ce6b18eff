import type { ReactNode } from "react";
import { cn } from "@/kit/cn";
import { openExternalLink, safeExternalUrl } from "@/kit/safe-link";

type ExternalLinkProps = { href: unknown; children: ReactNode; className?: string; onError?: (text: string) => void };

// A link from server data: opened by the system only on http or https, otherwise shown as plain text.
// Its text sits inline in the page's own lines, so its direction is isolated from theirs.
export function ExternalLink({ href, children, className, onError }: ExternalLinkProps) {
  const url = safeExternalUrl(href);
  if (!url) return <span className={cn("[unicode-bidi:isolate]", className)}>{children}</span>;
  return (
    <a
      href={url}
      className={cn("underline-offset-4 [unicode-bidi:isolate] hover:underline", className)}
      onClick={(event) => {
        event.preventDefault();
        openExternalLink(url).catch((error: unknown) => onError?.(String(error)));
      }}
    >
      {children}
    </a>
  );
}
