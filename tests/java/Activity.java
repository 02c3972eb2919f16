import java.lang.reflect.Method;

/** Calls the activity's private native methods, as the tests need them from other threads. */
final class Activity {
    private Activity() {}

    static Method method(String name) throws ReflectiveOperationException {
        Method method =
                Class.forName("game.quorvin.plumefarrowen.AppActivity").getDeclaredMethod(name);
        method.setAccessible(true);
        return method;
    }

    static Object call(Method method) {
        try {
            return method.invoke(null);
        } catch (ReflectiveOperationException failure) {
            throw new IllegalStateException(failure);
        }
    }
}
