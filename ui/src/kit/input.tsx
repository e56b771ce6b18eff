import type { ComponentProps } from "react";
import { cn } from "@/kit/cn";

const FIELD_LOOK =
  "w-full min-w-0 rounded-md border border-input bg-[var(--bg-input)] px-2.5 text-sm placeholder:text-[var(--text-tertiary)] aria-invalid:border-destructive aria-invalid:ring-[3px] aria-invalid:ring-destructive/40 disabled:opacity-50";

export function Input({ className, type, ...props }: ComponentProps<"input">) {
  return <input type={type} data-slot="input" className={cn(FIELD_LOOK, "h-8", className)} {...props} />;
}

export function Textarea({ className, ...props }: ComponentProps<"textarea">) {
  return (
    <textarea
      data-slot="textarea"
      className={cn(FIELD_LOOK, "field-sizing-content min-h-16 py-2", className)}
      {...props}
    />
  );
}
