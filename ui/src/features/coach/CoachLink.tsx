import type { ReactNode } from "react";
import { cn } from "@/kit/cn";

// A link out of coach output: always a new window and no referrer; the caller passes only safe links.
export function CoachLink({ href, className, children }: { href: string; className?: string; children: ReactNode }) {
  return (
    <a
      href={href}
      target="_blank"
      rel="noreferrer noopener"
      className={cn("underline-offset-4 hover:underline", className)}
    >
      {children}
    </a>
  );
}
