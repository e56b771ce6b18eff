import type { ComponentProps } from "react";
import { Badge } from "@/kit/badge";
import { cn } from "@/kit/cn";
import { STATUS_DEFAULT_TEXT, type StatusKind } from "@/kit/labels";

type StatusDotProps = ComponentProps<"span"> & { kind: StatusKind; pulse?: boolean };

export function StatusDot({ kind, pulse = false, className, ...props }: StatusDotProps) {
  return (
    <span
      aria-hidden="true"
      data-pulse={pulse || undefined}
      className={cn("qmw-status-dot", `qmw-status-${kind}`, pulse && "qmw-status-pulse", className)}
      {...props}
    />
  );
}

type StatusBadgeProps = { kind: StatusKind; text?: string; className?: string };

export function StatusBadge({ kind, text, className }: StatusBadgeProps) {
  const variant = kind === "ready" || kind === "external" ? "secondary" : "outline";
  return (
    <Badge variant={variant} className={cn("qmw-status-badge", `qmw-status-${kind}`, className)}>
      <StatusDot kind={kind} />
      {text ?? STATUS_DEFAULT_TEXT[kind]}
    </Badge>
  );
}
